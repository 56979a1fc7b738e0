#pragma once

#include <memory>
#include <string>

#include "platform/core/services.h"

namespace web {

// Share in the page: the browser's share sheet where it has one (Web Share API), else the text
// goes to the clipboard and the player is told so.
class WebShare : public engine::Share {
  public:
    void share_text(const std::string& subject, const std::string& title,
                    const std::string& text) override;
};

// Analytics events to the browser's console as well as to the service they were meant for
// (the store's event file).
class ConsoleAnalytics : public engine::Analytics {
  public:
    explicit ConsoleAnalytics(std::unique_ptr<engine::Analytics> inner)
        : inner_(std::move(inner)) {}
    void log_event(const std::string& name) override;

  private:
    std::unique_ptr<engine::Analytics> inner_;
};

}  // namespace web
