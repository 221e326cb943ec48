#pragma once
// What a UI component can receive from the input dispatcher. A component implements the
// interfaces it cares about; an event goes to the first object, from the one under the
// pointer up through its parents, that has a handler for it (a button's label passes the
// press to the button). Positions are window pixels, origin top-left.
#include "platform/engine/math.h"

namespace orin {

class GameObject;

enum class MoveDirection { None, Left, Right, Up, Down };

struct PointerEventData {
    int pointerId = 0;          // finger id; the mouse is finger 0; -1 is the hovering mouse
    Vec2 position;
    Vec2 delta;
    Vec2 pressPosition;
    Vec2 scrollDelta;           // wheel: y > 0 away from the player
    GameObject* pointerEnter = nullptr;   // object under the pointer
    GameObject* pointerPress = nullptr;   // object that took the press
    GameObject* pointerDrag = nullptr;    // object being dragged
    GameObject* rawPointerPress = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;  // a handler may start dragging at once (sliders)
    int clickCount = 0;
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };
struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
struct IDeselectHandler { virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };
struct ISubmitHandler { virtual ~ISubmitHandler() = default; virtual void OnSubmit() = 0; };
// Arrow keys on the selected object; return true to keep the key (a slider moving its value).
struct IMoveHandler { virtual ~IMoveHandler() = default; virtual bool OnMove(MoveDirection d) = 0; };

}  // namespace orin
