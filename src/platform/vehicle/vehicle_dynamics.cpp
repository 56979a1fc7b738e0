#include "platform/vehicle/vehicle_dynamics.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kToKmh = 3.6f;
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// The closest solid hit other than the bus itself.
struct SolidRayCallback : btCollisionWorld::ClosestRayResultCallback {
    SolidRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == self_ || !other->hasContactResponse()) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self_;
};

// Impulse along `dir` at `apply_arm` per unit of velocity change along `dir` at `measure_arm`.
btScalar effective_mass(const btRigidBody& body, const btVector3& dir, const btVector3& apply_arm,
                        const btVector3& measure_arm) {
    btVector3 turn = body.getInvInertiaTensorWorld() * apply_arm.cross(dir);
    btScalar k = body.getInvMass() + dir.dot(turn.cross(measure_arm));
    return k > SIMD_EPSILON ? 1 / k : 0;
}

}  // namespace

void* SolidGroundRaycaster::castRay(const btVector3& from, const btVector3& to,
                                    btVehicleRaycasterResult& result) {
    SolidRayCallback hit(from, to, self_);
    world_->rayTest(from, to, hit);
    if (!hit.hasHit()) return nullptr;
    result.m_hitPointInWorld = hit.m_hitPointWorld;
    result.m_hitNormalInWorld = hit.m_hitNormalWorld.normalized();
    result.m_distFraction = hit.m_closestHitFraction;
    // Scenery is a plain collision object, not a body: any solid will do as ground.
    return const_cast<btCollisionObject*>(hit.m_collisionObject);
}

void SteadyRaycastVehicle::updateFriction(btScalar dt) {
    btRigidBody& body = *getRigidBody();
    if (dt <= 0 || body.getInvMass() == 0) return;
    const btMatrix3x3& basis = getChassisWorldTransform().getBasis();
    const btVector3 up = basis.getColumn(getUpAxis());
    const btVector3 com = body.getCenterOfMassPosition();

    contacts_.clear();
    for (int i = 0; i < getNumWheels(); ++i) {
        btWheelInfo& wheel = m_wheelInfo[i];
        wheel.m_skidInfo = 1;
        if (!wheel.m_raycastInfo.m_isInContact) continue;
        const btVector3& normal = wheel.m_raycastInfo.m_contactNormalWS;
        // The wheel's heading: the bus's forward turned by the steering angle about its up axis.
        btVector3 heading =
            basis * btVector3(std::sin(wheel.m_steering), 0, std::cos(wheel.m_steering));
        btVector3 forward = heading - normal * normal.dot(heading);
        if (forward.length2() < SIMD_EPSILON) continue;
        forward.normalize();
        Contact c;
        c.wheel = i;
        c.forward = forward;
        c.side = normal.cross(forward).normalized();
        c.arm = wheel.m_raycastInfo.m_contactPointWS - com;
        // Side grip pushes nearer the height of the centre of mass: the bus leans in a turn but
        // an ordinary turn does not roll it over.
        c.side_arm = c.arm - up * (up.dot(c.arm) * (1 - wheel.m_rollInfluence));
        btScalar load =
            std::clamp(wheel.m_wheelsSuspensionForce, btScalar(0), wheel.m_maxSuspensionForce);
        c.grip = load * wheel.m_frictionSlip * dt;
        // Drive never exceeds grip: a wheel with no load passes no engine force at all.
        c.drive = std::clamp(wheel.m_engineForce * dt, -c.grip, c.grip);
        c.brake = std::min(c.grip, (wheel.m_brake + rolling_resistance * load) * dt);
        c.forward_mass = effective_mass(body, c.forward, c.arm, c.arm);
        c.side_mass = effective_mass(body, c.side, c.side_arm, c.arm);
        contacts_.push_back(c);
    }
    if (contacts_.empty()) return;

    // Solve against the velocity the next step starts from, gravity included, so that standing
    // on a slope the tyres already hold what gravity is about to add.
    const btVector3 pull = body.getGravity() * dt;
    body.setLinearVelocity(body.getLinearVelocity() + pull);

    for (Contact& c : contacts_) body.applyImpulse(c.forward * c.drive, c.arm);
    for (int it = 0; it < solver_iterations; ++it) {
        for (Contact& c : contacts_) {
            btScalar along = c.forward.dot(body.getVelocityInLocalPoint(c.arm));
            btScalar braking = std::clamp(c.braking - along * c.forward_mass, -c.brake, c.brake);
            body.applyImpulse(c.forward * (braking - c.braking), c.arm);
            c.braking = braking;

            btScalar across = c.side.dot(body.getVelocityInLocalPoint(c.arm));
            btScalar used = c.drive + c.braking;
            btScalar room = std::sqrt(std::max(btScalar(0), c.grip * c.grip - used * used));
            btScalar sideways = std::clamp(c.sideways - across * c.side_mass, -room, room);
            body.applyImpulse(c.side * (sideways - c.sideways), c.side_arm);
            c.sideways = sideways;
        }
    }
    body.setLinearVelocity(body.getLinearVelocity() - pull);

    // How much of its grip each wheel uses, for skid marks and sounds.
    for (const Contact& c : contacts_) {
        btScalar used = std::hypot(c.drive + c.braking, c.sideways);
        m_wheelInfo[c.wheel].m_skidInfo = c.grip > 0 ? 1 - std::min(btScalar(1), used / c.grip) : 0;
    }
}

VehicleDynamics::VehicleDynamics(btDynamicsWorld& world, btRigidBody& chassis,
                                 const VehicleTuning& tuning, const btVector3& center_of_mass)
    : world_(&world), chassis_(&chassis), tuning_(tuning) {
    raycaster_ = std::make_unique<SolidGroundRaycaster>(world, chassis);
    btRaycastVehicle::btVehicleTuning base;
    const float k = tuning.suspension_stiffness;
    const float critical = std::sqrt(k);  // per wheel, with four wheels sharing the body
    base.m_suspensionStiffness = k;
    base.m_suspensionDamping = tuning.suspension_damping * critical;
    base.m_suspensionCompression = tuning.suspension_compression * critical;
    base.m_maxSuspensionTravelCm = tuning.suspension_travel * 100;
    base.m_frictionSlip = tuning.grip;
    base.m_maxSuspensionForce = tuning.mass * 9.81f * 3;
    vehicle_ = std::make_unique<SteadyRaycastVehicle>(base, &chassis, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    vehicle_->rolling_resistance = tuning.rolling_resistance;

    // Hard points a little above the box's floor; the rest length puts the floor at the
    // clearance once the springs carry the weight.
    const float sag = 9.81f / (4 * k);
    const float hard_y = -tuning.body_size.y / 2 + 0.6f;
    const float rest = tuning.ground_clearance + 0.6f - tuning.wheel_radius + sag;
    const btVector3 down(0, -1, 0), axle(-1, 0, 0);
    for (int i = 0; i < 4; ++i) {
        bool front = i < 2;
        float x = (i % 2 == 0 ? -1.0f : 1.0f) * tuning.track / 2;
        float z = (front ? 1.0f : -1.0f) * tuning.wheelbase / 2;
        btWheelInfo& w = vehicle_->addWheel(btVector3(x, hard_y, z) - center_of_mass, down, axle,
                                            rest, tuning.wheel_radius, base, front);
        w.m_wheelsDampingRelaxation = base.m_suspensionDamping;
        w.m_wheelsDampingCompression = base.m_suspensionCompression;
        w.m_rollInfluence = tuning.roll_influence;
    }
    chassis.setActivationState(DISABLE_DEACTIVATION);
    world.addAction(vehicle_.get());
}

VehicleDynamics::~VehicleDynamics() {
    if (active_) world_->removeAction(vehicle_.get());
}

void VehicleDynamics::set_active(bool active) {
    if (active == active_) return;
    active_ = active;
    if (active) {
        world_->addAction(vehicle_.get());
        chassis_->forceActivationState(DISABLE_DEACTIVATION);
        vehicle_->resetSuspension();
    } else {
        world_->removeAction(vehicle_.get());
    }
    halt();
}

float VehicleDynamics::forward_speed_kmh() const {
    btVector3 forward = chassis_->getWorldTransform().getBasis().getColumn(2);
    // The body's velocity between steps already holds back what gravity adds at the start of
    // the next one (tyres and springs act after the move); the bus moves with the sum.
    btVector3 moving = chassis_->getLinearVelocity() + chassis_->getGravity() * last_dt_;
    return static_cast<float>(forward.dot(moving)) * kToKmh;
}

float VehicleDynamics::speed_kmh() const {
    return std::abs(forward_speed_kmh());
}

float VehicleDynamics::full_lock_degrees() const {
    return engine::full_lock_degrees(tuning_, speed_kmh());
}

int VehicleDynamics::gear_number() const {
    if (gear_ != Gear::Forward) return 0;
    float share = forward_speed_kmh() / std::max(1.0f, tuning_.top_speed);
    return std::clamp(1 + static_cast<int>(share * 5), 1, 5);
}

void VehicleDynamics::step(const DriveInput& input, float dt) {
    last_dt_ = dt;
    // A bus that stood still long enough for physics to put it to sleep (a mission's intro is
    // ten seconds) must answer the pedals and the wheel at once.
    if (input.throttle > 0.02f || input.brake > 0.02f || std::abs(input.steer) > 0.02f)
        chassis_->activate(true);
    const float v = forward_speed_kmh();
    const bool standing = std::abs(v) < standing_kmh;
    float engine = 0, brake = 0;

    // The engine pulls fully up to 85% of the top speed, then fades out at the top speed.
    auto pull = [](float speed, float top) {
        return std::clamp((top - speed) / (0.15f * top), 0.0f, 1.0f);
    };
    if (input.brake > 0.02f) {
        if (gear_ == Gear::Reverse) {
            engine = -input.brake * tuning_.reverse_force * pull(-v, tuning_.reverse_speed);
        } else if (standing) {
            pedal_held_ += dt;
            brake = tuning_.brake_force * input.brake;
            if (pedal_held_ >= reverse_hold) gear_ = Gear::Reverse;
        } else {
            brake = tuning_.brake_force * input.brake;
        }
    } else {
        pedal_held_ = 0;
        if (input.throttle > 0.02f) {
            if (gear_ == Gear::Reverse && v < -standing_kmh) {
                brake = tuning_.brake_force * input.throttle;  // stop the reversing bus first
            } else {
                gear_ = Gear::Forward;
                engine = input.throttle * tuning_.engine_force * pull(v, tuning_.top_speed);
            }
        } else if (standing) {
            // Standing with no pedal: hold the bus, so it neither rolls nor creeps on a slope.
            brake = tuning_.brake_force * 0.5f;
            gear_ = Gear::Neutral;
        } else {
            // Engine braking fades as the engine nears idle, so the bus rolls to a stand
            // rather than pitching to one.
            const float idle = std::clamp(std::abs(v) / 10.0f, 0.25f, 1.0f);
            brake = tuning_.mass * 9.81f * tuning_.coast_braking * idle;
        }
    }
    if (input.throttle > 0.02f && input.brake > 0.02f && gear_ != Gear::Reverse) engine = 0;
    apply_wheels(engine, brake, input.handbrake);

    // Full lock narrows with speed, so a flick at speed is a lane change and not a spin.
    steering_ = input.steer * engine::full_lock_degrees(tuning_, v);
    for (int i = 0; i < 2; ++i) vehicle_->setSteeringValue(steering_ / kDegrees, i);

    btVector3 velocity = chassis_->getLinearVelocity();
    chassis_->applyCentralImpulse(-velocity * (velocity.length() * tuning_.drag * dt));
}

void VehicleDynamics::apply_wheels(float engine, float brake, bool handbrake) {
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        btWheelInfo& w = vehicle_->getWheelInfo(i);
        bool rear = !w.m_bIsFrontWheel;
        w.m_engineForce = rear ? engine / 2 : 0;
        w.m_brake = brake / 4;
        w.m_frictionSlip = tuning_.grip;
        if (handbrake && rear) {
            w.m_brake += tuning_.handbrake_force / 2;
            w.m_engineForce = 0;
            w.m_frictionSlip = tuning_.grip * tuning_.handbrake_grip;
        }
    }
}

void VehicleDynamics::place(const btTransform& pose) {
    chassis_->setWorldTransform(pose);
    chassis_->setInterpolationWorldTransform(pose);
    if (auto* state = chassis_->getMotionState()) state->setWorldTransform(pose);
    chassis_->setLinearVelocity(btVector3(0, 0, 0));
    chassis_->setAngularVelocity(btVector3(0, 0, 0));
    chassis_->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    chassis_->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    chassis_->clearForces();
    vehicle_->resetSuspension();
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) vehicle_->updateWheelTransform(i, false);
    halt();
}

void VehicleDynamics::halt() {
    gear_ = Gear::Neutral;
    pedal_held_ = 0;
    steering_ = 0;
    apply_wheels(0, 0, false);
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) vehicle_->setSteeringValue(0, i);
}

ChassisParts make_chassis(const VehicleTuning& tuning, const btTransform& pose) {
    ChassisParts parts;
    Vec3 half = tuning.body_size * 0.5f;
    parts.shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    btVector3 inertia(0, 0, 0);
    parts.shape->calculateLocalInertia(tuning.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(tuning.mass, nullptr, parts.shape.get(), inertia);
    info.m_startWorldTransform = pose;
    parts.body = std::make_unique<btRigidBody>(info);
    return parts;
}

}  // namespace engine
