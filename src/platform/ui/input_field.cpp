/*
 * Edits one line of UTF-8 text. Caret and selection are counted in characters, and CharStarts
 * converts them to byte offsets whenever text is cut or inserted. Update passes typed text and
 * keys to the editing methods, which refresh the label and notify listeners through Changed;
 * LateUpdate then places the caret and selection band from the text layout. A count of focused
 * fields, shared by all of them, decides when text input is wanted, so it must change together
 * with focused_.
 */
#include "platform/ui/input_field.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "platform/ui/event_system.h"

namespace orin {

namespace {

// Byte offset where each character starts, plus the end.
std::vector<size_t> CharStarts(const std::string& s) {
    std::vector<size_t> out;
    // Bytes of the form 10xxxxxx continue a character and are skipped: the bytes 61 C3 A9 give
    // starts 0 and 1, then the end, 3.
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out.push_back(i);
    // The end entry gives a caret behind the last character an offset too, and keeps the result
    // non-empty for empty text.
    out.push_back(s.size());
    return out;
}

int CharCount(const std::string& s) { return static_cast<int>(CharStarts(s).size()) - 1; }

// Decodes one character; advances i. Broken bytes come back as 0xFFFD.
uint32_t Next(const std::string& s, size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; 0 marks a byte that cannot start a character.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
        // Only one byte is skipped, so a good character right after a broken byte is still found.
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
    for (size_t k = 1; k < n; ++k) {
        auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each further byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    i += n;
    return cp;
}

void Encode(uint32_t cp, std::string& out) {
    if (cp < 0x80) out.push_back(static_cast<char>(cp));
    else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The counter lives inside a function so that it is initialised on first use, whatever the order
// of static initialisation.
int& FocusedCount() {
    static int n = 0;
    return n;
}
int64_t& LastEndFrame() {
    static int64_t f = -1;
    return f;
}
// Initialising this constant registers the hook, which clears the shared state on an engine reset.
[[maybe_unused]] const bool kReset = [] {
    Engine::AddResetHook([] {
        FocusedCount() = 0;
        LastEndFrame() = -1;
    });
    return true;
}();

// One line: pasted line breaks and tabs become spaces.
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return s;
}

}  // namespace

// Stays true for the rest of the frame in which an edit ended, so code that looks at the same key
// press later in that frame can still tell it belonged to a field.
bool InputField::AnyEditing() { return FocusedCount() > 0 || LastEndFrame() == Time::frameCount(); }

// An anchor of -1 means no selection; start and end then both equal the caret.
int InputField::selectionStart() const { return anchor_ < 0 ? caret_ : std::min(anchor_, caret_); }
int InputField::selectionEnd() const { return anchor_ < 0 ? caret_ : std::max(anchor_, caret_); }

void InputField::SelectAll() {
    anchor_ = 0;
    caret_ = CharCount(text_);
    blink_ = 0;
}

// Returns whether text was removed, and leaves it to the caller to run Changed. The anchor is
// cleared in either case.
bool InputField::DeleteSelection() {
    int a = selectionStart(), b = selectionEnd();
    anchor_ = -1;
    if (a == b) return false;
    auto starts = CharStarts(text_);
    size_t ba = starts[static_cast<size_t>(a)], bb = starts[static_cast<size_t>(b)];
    text_.erase(ba, bb - ba);
    caret_ = a;
    return true;
}

void InputField::MoveCaret(int to, bool extend) {
    to = std::clamp(to, 0, CharCount(text_));
    if (extend) {
        // The anchor stays where the first extending move began: from caret 3, two steps right
        // with shift select 3 to 5.
        if (anchor_ < 0) anchor_ = caret_;
    } else {
        anchor_ = -1;
    }
    caret_ = to;
    // Coming back to the anchor leaves nothing selected, so the selection is dropped.
    if (anchor_ == caret_) anchor_ = -1;
    blink_ = 0;
}

void InputField::Awake() {
    Selectable::Awake();
    if (!textComponent) textComponent = GetComponentInChildren<Text>(true);
}

void InputField::Start() {
    EnsureCaret();
    RefreshView();
}

void InputField::EnsureCaret() {
    // Activation calls this again, which covers a text component assigned after Start; an existing
    // caret is kept.
    if (caretImage_ || !textComponent) return;
    GameObject* c = GameObject::Create("Caret", textComponent->gameObject());
    auto* rt = EnsureRectTransform(c);
    rt->sizeDelta = {caretWidth, 20};
    auto* img = c->AddComponent<Image>();
    img->color = caretColor;
    img->raycastTarget = false;
    img->SetEnabled(false);
    caretImage_ = img;
}

void InputField::SetText(const std::string& t) {
    std::string old = text_;
    SetTextWithoutNotify(t);
    // Compares the filtered result, so a call whose characters are all refused on an already empty
    // field notifies nobody.
    if (text_ != old) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
    // Keep only what could have been typed, within the limit.
    text_.clear();
    caret_ = 0;
    anchor_ = -1;
    for (size_t i = 0; i < t.size();) {
        uint32_t cp = Next(t, i);
        if (characterLimit > 0 && caret_ >= characterLimit) break;
        // Accepts looks at the text kept so far, so the rules apply as if the characters were
        // typed in turn: a decimal field turns 1.2.3 into 1.23. Refused characters do not count
        // towards the limit.
        if (!Accepts(cp, caret_)) continue;
        Encode(cp, text_);
        ++caret_;
    }
    RefreshView();
}

void InputField::SetCaretPosition(int p) {
    caret_ = std::clamp(p, 0, CharCount(text_));
    anchor_ = -1;
}

bool InputField::Accepts(uint32_t cp, int at) const {
    // Control codes are refused for every content type. So is 0xFFFD, which is how Next reports
    // broken bytes.
    if (cp < 0x20 || cp == 0x7F || cp == 0xFFFD || (cp >= 0x80 && cp < 0xA0)) return false;
    switch (contentType) {
        case ContentType::Standard: return true;
        case ContentType::IntegerNumber:
            return IsDigit(cp) || (cp == '-' && at == 0 && text_.find('-') == std::string::npos);
        case ContentType::DecimalNumber:
            return IsDigit(cp) || (cp == '-' && at == 0 && text_.find('-') == std::string::npos) ||
                   (cp == '.' && text_.find('.') == std::string::npos);
        case ContentType::Alphanumeric: return IsDigit(cp) || IsAsciiLetter(cp);
        // Everything from 0xC0 up passes, which lets in accented and non-Latin letters but also
        // symbols in that range.
        case ContentType::Name: return IsDigit(cp) || IsAsciiLetter(cp) || cp >= 0xC0 || cp == ' ' || cp == '\'' || cp == '-';
    }
    return true;
}

void InputField::TypeText(const std::string& utf8) {
    // Removing the selection first makes room under the limit: a full field of 5 with 2 selected
    // takes 2 new characters. The selection goes even if every typed character is then refused.
    bool changed = DeleteSelection();  // typing replaces the selection
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = Next(utf8, i);
        if (characterLimit > 0 && CharCount(text_) >= characterLimit) break;
        if (!Accepts(cp, caret_)) continue;
        // The offsets are taken afresh for each character because the previous insert moved them.
        auto starts = CharStarts(text_);
        std::string enc;
        Encode(cp, enc);
        text_.insert(starts[static_cast<size_t>(std::clamp(caret_, 0, static_cast<int>(starts.size()) - 1))], enc);
        ++caret_;
        changed = true;
    }
    // A whole paste sends one notification, not one per character.
    if (changed) Changed();
}

void InputField::Backspace() {
    if (DeleteSelection()) {
        Changed();
        return;
    }
    if (caret_ <= 0 || text_.empty()) return;
    auto starts = CharStarts(text_);
    // With the caret at 2 in text whose starts are 0, 1, 3, 4, bytes 1 and 2 go together, so a
    // two-byte character is never split.
    size_t a = starts[static_cast<size_t>(caret_ - 1)], b = starts[static_cast<size_t>(caret_)];
    text_.erase(a, b - a);
    --caret_;
    Changed();
}

void InputField::DeleteForward() {
    if (DeleteSelection()) {
        Changed();
        return;
    }
    int n = CharCount(text_);
    if (caret_ >= n) return;
    auto starts = CharStarts(text_);
    size_t a = starts[static_cast<size_t>(caret_)], b = starts[static_cast<size_t>(caret_ + 1)];
    text_.erase(a, b - a);
    Changed();
}

void InputField::Changed() {
    // The label is updated before listeners run, so they find it matching the text.
    RefreshView();
    onValueChanged.Invoke(text_);
}

void InputField::RefreshView() {
    if (Text* t = textComponent.get()) {
        t->supportRichText = false;  // what the player typed is shown as typed
        t->text = text_;
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // A field already being edited keeps its caret and textAtStart_, so activating it again does
    // not change what Escape restores.
    if (!focused_) {
        focused_ = true;
        // Counted before Select below: if that makes another field give up its focus, the count
        // goes from 2 to 1 and text input stays wanted.
        ++FocusedCount();
        Input::SetTextInputWanted(true);
        caret_ = CharCount(text_);
        anchor_ = -1;
        textAtStart_ = text_;
    }
    EnsureCaret();
    blink_ = 0;
    Select();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before onEndEdit runs, so a listener that leads back here returns at once and the
    // event is not sent twice.
    focused_ = false;
    FocusedCount() = std::max(0, FocusedCount() - 1);
    if (FocusedCount() == 0) Input::SetTextInputWanted(false);
    anchor_ = -1;
    // OnSubmit checks this field's own frame number, AnyEditing the shared one.
    endedFrame_ = Time::frameCount();
    LastEndFrame() = endedFrame_;
    if (Image* c = caretImage_.get()) c->SetEnabled(false);
    if (Image* s = selectionImage_.get()) s->SetEnabled(false);
    onEndEdit.Invoke(text_);
}

void InputField::CancelEdit() {
    if (!focused_) return;
    // The text is restored before the edit ends, so onEndEdit receives the old text;
    // onValueChanged runs only if something had changed.
    if (text_ != textAtStart_) {
        text_ = textAtStart_;
        Changed();
    }
    DeactivateInputField();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    if (!EventSystem::current() || !IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // Unscaled time keeps blinking and key repeat independent of the game's time scale.
    float dt = Time::unscaledDeltaTime();
    blink_ += dt;
    const std::string& typed = Input::inputString();
    if (!typed.empty()) {
        TypeText(typed);
        blink_ = 0;
    }
    EditKeys(dt);
}

void InputField::EditKeys(float dt) {
    bool ctrl = Input::GetCtrl(), shift = Input::GetShift();
    if (ctrl && Input::GetKeyDown(Key::A)) SelectAll();
    // Without a selection the clipboard is left as it was.
    if (ctrl && (Input::GetKeyDown(Key::C) || Input::GetKeyDown(Key::X)) && selectionStart() != selectionEnd()) {
        auto starts = CharStarts(text_);
        size_t a = starts[static_cast<size_t>(selectionStart())], b = starts[static_cast<size_t>(selectionEnd())];
        Input::SetClipboardText(text_.substr(a, b - a));
        if (Input::GetKeyDown(Key::X) && DeleteSelection()) Changed();
    }
    if ((ctrl && Input::GetKeyDown(Key::V)) || (shift && Input::GetKeyDown(Key::Insert))) {
        std::string clip = OneLine(Input::GetClipboardText());
        // Pasted text takes the same path as typing, so the limit and content type apply to it
        // too.
        if (!clip.empty()) TypeText(clip);
        blink_ = 0;
    }
    // Backspace, Delete and the arrows repeat while held, after a short pause.
    const Key repeating[] = {Key::Backspace, Key::Delete, Key::Left, Key::Right};
    auto act = [&](Key k) {
        switch (k) {
            case Key::Backspace: Backspace(); break;
            case Key::Delete: DeleteForward(); break;
            case Key::Left:
                // With a selection and no shift, Left jumps to its start and Right to its end
                // instead of stepping one character.
                MoveCaret(!shift && anchor_ >= 0 ? selectionStart() : caret_ - 1, shift);
                break;
            case Key::Right:
                MoveCaret(!shift && anchor_ >= 0 ? selectionEnd() : caret_ + 1, shift);
                break;
            default: break;
        }
        blink_ = 0;
    };
    bool anyHeld = false;
    for (Key k : repeating) {
        if (Input::GetKeyDown(k)) {
            act(k);
            // Only the key pressed last repeats; another one still held from before stays quiet.
            repeatKey_ = static_cast<int>(k);
            repeat_ = 0;
            anyHeld = true;
        } else if (Input::GetKey(k) && repeatKey_ == static_cast<int>(k)) {
            anyHeld = true;
            repeat_ += dt;
            // The first repeat comes after 0.45 seconds. Taking off 0.04 rather than resetting
            // makes later ones follow about every 0.04 seconds, and a long frame catches up with
            // several at once.
            while (repeat_ > 0.45f) {
                act(k);
                repeat_ -= 0.04f;
            }
        }
    }
    if (!anyHeld) repeatKey_ = 0;
    if (Input::GetKeyDown(Key::Home)) MoveCaret(0, shift);
    if (Input::GetKeyDown(Key::End)) MoveCaret(CharCount(text_), shift);
    if (Input::GetKeyDown(Key::Escape)) {
        CancelEdit();
    } else if (Input::GetKeyDown(Key::Enter)) {
        // Copied first because an onEndEdit listener may change the text before onSubmit runs.
        std::string submitted = text_;
        DeactivateInputField();
        onSubmit.Invoke(submitted);
        // The focus stays on the field, shown, for the next edit or a move on.
        if (EventSystem* es = EventSystem::current(); es && isActiveAndEnabled()) {
            // The field is tested again before this because an onSubmit listener may have disabled
            // it.
            es->SetSelectedGameObject(gameObject());
            es->showSelection = true;
        }
    } else if (Input::GetKeyDown(Key::Tab)) {
        DeactivateInputField();  // the focus moves on to the next control
    }
}

void InputField::LateUpdate() {
    Text* t = textComponent.get();
    if (!t) return;
    Image* c = caretImage_.get();
    Image* sel = selectionImage_.get();
    if (!focused_) {
        if (c && c->enabled()) c->SetEnabled(false);
        if (sel && sel->enabled()) sel->SetEnabled(false);
        return;
    }
    const TextLayoutResult& L = t->Layout();
    if (L.caret.empty()) return;
    // The selection: a tinted band over the selected characters.
    if (selectionStart() != selectionEnd()) {
        // The band is created at the first selection and reused afterwards.
        if (!sel) {
            GameObject* go = GameObject::Create("Selection", t->gameObject());
            EnsureRectTransform(go);
            sel = go->AddComponent<Image>();
            sel->raycastTarget = false;
            selectionImage_ = sel;
        }
        // The layout may hold fewer caret positions than the text has characters, so indices are
        // held to its last entry.
        int last = static_cast<int>(L.caret.size()) - 1;
        float x0 = L.caret[static_cast<size_t>(std::clamp(selectionStart(), 0, last))].x;
        float x1 = L.caret[static_cast<size_t>(std::clamp(selectionEnd(), 0, last))].x;
        if (auto* srt = sel->rectTransform()) {
            RectTransform* trt = t->rectTransform();
            Vec2 piv = trt ? trt->pivot : Vec2{0.5f, 0.5f};
            // Caret positions are measured from the text's pivot, so anchoring there lets them be
            // used directly as offsets.
            srt->anchorMin = srt->anchorMax = piv;
            float h = static_cast<float>(L.fontSize) * 1.2f;
            srt->sizeDelta = {std::max(2.0f, x1 - x0), h};
            srt->anchoredPosition = {(x0 + x1) * 0.5f, L.caret[0].y + static_cast<float>(L.fontSize) * 0.33f};
        }
        sel->color = selectionColor;
        if (!sel->enabled()) sel->SetEnabled(true);
    } else if (sel && sel->enabled()) {
        sel->SetEnabled(false);
    }
    int idx = std::clamp(caret_, 0, static_cast<int>(L.caret.size()) - 1);
    Vec2 p = L.caret[static_cast<size_t>(idx)];
    if (text_.empty()) {
        // An empty field: the caret sits where the first character will.
        Rect2 r = t->rectTransform() ? t->rectTransform()->rect() : Rect2{};
        // The alignment's column, 0 to 2, picks the left edge, middle or right edge of the text
        // rectangle.
        int col = static_cast<int>(t->alignment) % 3;
        p.x = col == 0 ? r.x : col == 1 ? r.x + r.width * 0.5f : r.x + r.width;
    }
    // Scroll long text so the caret stays in view.
    if (RectTransform* trt = t->rectTransform()) {
        Rect2 r = trt->rect();
        // shift is how far the text has been moved left. With a rectangle from 0 to 100 and the
        // caret at 130, it becomes 130 - 96 = 34, which shows the caret at 96, 4 units inside the
        // right edge.
        float shift = -t->transform().localPosition().x;
        if (p.x - shift > r.x + r.width - 4) shift = p.x - (r.x + r.width - 4);
        // Scrolling back stops at 0, so the text does not move right of its resting place.
        if (p.x - shift < r.x) shift = std::max(0.0f, p.x - r.x);
        Vec3 lp = t->transform().localPosition();
        if (std::fabs(lp.x + shift) > 1e-3f) t->transform().SetLocalPosition({-shift, lp.y, lp.z});
    }
    if (!c) return;
    // The caret shows for the first 55 percent of each cycle. Setting blink_ to 0 therefore makes
    // it visible right after a key or caret move.
    bool on = std::fmod(blink_ * caretBlinkRate, 1.0f) < 0.55f;
    if (c->enabled() != on) c->SetEnabled(on);
    if (auto* crt = c->rectTransform()) {
        RectTransform* trt = t->rectTransform();
        Vec2 piv = trt ? trt->pivot : Vec2{0.5f, 0.5f};
        crt->anchorMin = crt->anchorMax = piv;  // the text's own origin
        float h = static_cast<float>(L.fontSize) * 1.15f;
        crt->sizeDelta = {caretWidth, h};
        crt->anchoredPosition = {p.x + caretWidth * 0.5f, p.y + static_cast<float>(L.fontSize) * 0.33f};
    }
    c->color = caretColor;
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused_) {
        // Lowered only for a focused field; otherwise disabling an idle one would take away
        // another field's share. Unlike DeactivateInputField, this path sends no onEndEdit.
        FocusedCount() = std::max(0, FocusedCount() - 1);
        if (FocusedCount() == 0) Input::SetTextInputWanted(false);
    }
    focused_ = false;  // quietly: the screen is going away
    anchor_ = -1;
    if (Image* s = selectionImage_.get()) s->SetEnabled(false);
    if (Image* c = caretImage_.get()) c->SetEnabled(false);
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (!IsInteractable()) return;
    // Must come before the tap is placed, because starting an edit moves the caret to the end.
    ActivateInputField();
    // Put the caret at the character nearest the tap.
    if (Text* t = textComponent.get(); t && !text_.empty()) {
        Vec2 local;
        if (auto* trt = t->rectTransform(); trt && trt->ScreenPointToLocal(e.position, local)) {
            const auto& L = t->Layout();
            int best = caret_;
            float bestD = 1e30f;
            for (size_t i = 0; i < L.caret.size(); ++i) {
                // Only the horizontal distance counts: with positions 0, 10 and 20, a tap at 14
                // picks index 1. On a tie the earlier position wins.
                float d = std::fabs(L.caret[i].x - local.x);
                if (d < bestD) { bestD = d; best = static_cast<int>(i); }
            }
            caret_ = std::clamp(best, 0, CharCount(text_));
            anchor_ = -1;
        }
    }
}

void InputField::OnSubmit() {
    // The Enter that just ended an edit must not start a new one.
    if (endedFrame_ == Time::frameCount()) return;
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    // Does nothing if Enter, Tab or Escape has already ended the edit.
    DeactivateInputField();
}

}  // namespace orin
