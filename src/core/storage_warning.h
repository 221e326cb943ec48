#pragma once
// Tells the player, on screen and once, that progress cannot be stored (a full or read-only
// disk), so nobody plays on believing it is kept. A message strip of its own, under the title
// above every screen, kept across scene loads; shown for five seconds, and again only after a
// write has succeeded in between.
// Failed saves of the save file and of the stored preferences both report here.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Image;
class Text;

class StorageWarning : public Component {
public:
    static StorageWarning* Instance();

    // A write of player data failed for `reason` (the system's error text).
    static void ReportFailure(const std::string& reason);
    // A write succeeded: the next failure is told again.
    static void ReportSuccess();
    // The text shown for the current failure; empty while none has been told.
    static const std::string& message();

    Ref<Text> messageText;
    Ref<Image> messagePanel;

    void OnDestroy() override;
};

}  // namespace orin
