#pragma once
// A one-line text entry, as on a desktop: a tap, Enter or pad A starts editing; typed text
// (Input::inputString, so input methods give any letter the font has) goes in at the caret;
// Backspace / Delete remove (repeating while held); Left / Right / Home / End move the caret,
// with Shift they select; Ctrl+A selects all; Ctrl+C / Ctrl+X / Ctrl+V copy, cut and paste.
// Enter submits (onSubmit, then onEndEdit) and keeps the focus on the field; Escape puts the
// text back as it was and ends the edit without submitting; Tab or a tap elsewhere ends the
// edit (onEndEdit). The text shows without mark-up; a placeholder shows while it is empty.
#include <string>

#include "platform/engine/object.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace orin {

class InputField : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // characters (not bytes); 0 = no limit
    ContentType contentType = ContentType::Standard;
    Color caretColor{0.1f, 0.1f, 0.12f, 1};
    float caretWidth = 3.0f;
    float caretBlinkRate = 1.7f;  // blinks a second
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;  // Enter while editing
    Color selectionColor{0.3f, 0.55f, 1.0f, 0.4f};

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);             // onValueChanged when it changes
    void SetTextWithoutNotify(const std::string& t);
    bool isFocused() const { return focused_; }
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int p);
    // The selected characters [selectionStart, selectionEnd); equal when nothing is selected.
    int selectionStart() const;
    int selectionEnd() const;
    void SelectAll();
    // Ends the edit as Escape does: the text goes back to what it was when editing began.
    void CancelEdit();
    // A field is being edited, or an edit ended this frame: its keys (Escape, Backspace,
    // letters) are not also the screen's back key or game controls.
    static bool AnyEditing();

    void ActivateInputField();
    void DeactivateInputField();
    // Types text at the caret as keystrokes would (filters and limit applied).
    void TypeText(const std::string& utf8);
    void Backspace();
    void DeleteForward();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;
    void OnDeselect() override;

private:
    bool Accepts(uint32_t cp, int insertAt) const;
    bool DeleteSelection();
    void MoveCaret(int to, bool extend);
    void EditKeys(float dt);
    void Changed();
    void RefreshView();
    void EnsureCaret();
    std::string text_;
    bool focused_ = false;
    int caret_ = 0;  // in characters
    int anchor_ = -1;  // the other end of the selection, -1 for none
    std::string textAtStart_;
    float blink_ = 0;
    float repeat_ = 0;
    int repeatKey_ = 0;
    Ref<Image> caretImage_;
    Ref<Image> selectionImage_;
    int64_t endedFrame_ = -1;  // the frame the last edit ended
};

}  // namespace orin
