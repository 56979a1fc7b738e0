/*
 * Sends the agent once, at start, to where the end point then stands; a later move of that point
 * is not followed.
 */
#include "missions/studentWalk.h"

void studentWalk::start() {
    if (!agent) agent = object().get<engine::NavAgent>();
    if (agent && endPOint) agent->set_destination(endPOint->position());
}
