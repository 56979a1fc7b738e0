// One bus on the ray-cast vehicle, driving in circles on flat ground: the cost of a fixed step
// of the vehicle and the physics world it lives in.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/vehicle/vehicle_dynamics.h"

namespace {

void BM_BusFixedStep(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    btStaticPlaneShape plane(btVector3(0, 1, 0), 0);
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &plane));
    world.addRigidBody(&ground);
    engine::VehicleTuning tuning;
    auto chassis =
        engine::make_chassis(tuning, btTransform(btQuaternion::getIdentity(), btVector3(0, 2, 0)));
    world.addRigidBody(chassis.body.get());
    {
        engine::VehicleDynamics bus(world, *chassis.body, tuning);
        engine::DriveInput in{0.6f, 0, 0.5f, false};
        for (auto _ : state) {
            bus.step(in, 0.02f);
            world.stepSimulation(0.02f, 0, 0.02f);
        }
        benchmark::DoNotOptimize(bus.speed_kmh());
    }
    world.removeRigidBody(chassis.body.get());
    world.removeRigidBody(&ground);
}
BENCHMARK(BM_BusFixedStep);

}  // namespace

BENCHMARK_MAIN();
