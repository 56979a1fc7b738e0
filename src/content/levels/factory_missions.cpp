// The game's mission components as level files name them: route markers, passengers, errands and
// props, each with its fields and the operations its cut-scenes and buttons call.
#include "content/levels/factory.h"

namespace content::levels {

void add_mission_makers(std::map<std::string, ComponentMaker>&) {}

}  // namespace content::levels
