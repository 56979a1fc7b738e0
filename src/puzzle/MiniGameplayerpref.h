#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"

// The puzzle's progress record in the preference store: which levels are open, which one is
// played next, and the index of the last level. Each property reads and writes its entry at once.
//
// As a component of a puzzle scene object it writes the last level's index when its scene starts.
class MiniGameplayerpref : public engine::Component {
  public:
    // Store keys.
    static const std::string once;
    static const std::string totallevels;
    static const std::string levels;
    static const std::string currentlevel;

    // One integer entry of the store behind a static property: reads give the stored value (0
    // when missing), assignments store at once.
    class Entry {
      public:
        explicit Entry(const std::string& key) : key_(key) {}
        operator std::int32_t() const;
        const Entry& operator=(std::int32_t value) const;
        Entry(const Entry&) = delete;
        const std::string& key() const { return key_; }

      private:
        const std::string& key_;
    };

    static const Entry _ONCE;          // first-run marker; nothing writes it
    static const Entry _TOTALLEVElS;   // index of the last level (not a count)
    static const Entry _LEVELS;        // highest unlocked level index
    static const Entry _CURRENTLEVEL;  // the level the play scene plays next

    static void setplayerpref();

  protected:
    void awake() override;
};
