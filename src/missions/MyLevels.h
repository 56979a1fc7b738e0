#pragma once

#include <string>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

// Weather of a career mission. Stored values outside the list are kept as they are: the start
// treats every value but `rainy` as dry.
enum class myweather : int { rainy = 0, simple = 1 };

// Time of day of a career mission; any value but `Evening` and `Morning` plays as `night`.
enum class timeview : int { Evening = 0, Morning = 1, night = 2 };

// One mission as the level data sets it. The game reads records and never changes one. Of a
// parking record only BusSpawnPosition, SecCameraPosition, Level, maxTime and MissionStatement
// are read.
struct MyLevels {
    engine::Ref<engine::SceneObject> BusSpawnPosition;  // the bus starts at its pose
    engine::Ref<engine::SceneObject>
        SecCameraPosition;  // intro camera pose; may be empty in career
    engine::Ref<engine::SceneObject> FinishCameraPosition;  // kept with the record, unused
    engine::Ref<engine::SceneObject> Level;                 // the level's own content
    engine::Ref<engine::SceneObject> CharacterPos;  // where an on-foot mission starts; may be empty
    bool opendoorPanle = false;                     // children board at the start point
    bool Driver = false;                            // the mission starts on foot
    bool dropOnly = false;                          // a drop-off does not end the mission
    float maxTime = 0;                              // seconds
    std::string MissionStatement;
    bool destination = false;  // the final drop-off speaks of a "destination"
    myweather weather = myweather::rainy;
    timeview timenow = timeview::Evening;
};
