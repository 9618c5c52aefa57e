// Message maps: a static table per class that names which handler a message or a command goes
// to, chained to the base class's table. A handler is found by walking the chain from the most
// derived class, so a derived class can take over a message its base also handles.
#pragma once

#include <windows.h>

#include <cstddef>

namespace fw {

class CCmdTarget;

using Handler = void (CCmdTarget::*)();
using CursorHandler = HCURSOR (CCmdTarget::*)();
using MessageHandler = LRESULT (CCmdTarget::*)(WPARAM, LPARAM);

enum class Signature {
  Void,     // void f()
  Cursor,   // HCURSOR f(), its result returned to the sender (WM_QUERYDRAGICON)
  Message,  // LRESULT f(WPARAM, LPARAM), its result returned to the sender (messages of our own)
};

struct MessageMapEntry {
  UINT message;  // WM_COMMAND for commands and control notifications
  UINT code;     // notification code, WM_COMMAND only (0 for a menu command or BN_CLICKED)
  UINT id;       // command or control id, WM_COMMAND only
  Signature signature;
  Handler handler;                 // Signature::Void
  CursorHandler cursor_handler;    // Signature::Cursor
  MessageHandler message_handler;  // Signature::Message
};

struct MessageMap {
  const MessageMap* base;  // null at the root
  const MessageMapEntry* entries;
  std::size_t count;
};

// Entries for the table of class T; the handler is stored as a member of the root class,
// which is safe because T derives from it without virtual or multiple inheritance and the
// handler is only ever called on a T.
template <class T>
constexpr MessageMapEntry OnMessage(UINT message, void (T::*handler)()) {
  return {message, 0, 0, Signature::Void, static_cast<Handler>(handler), nullptr, nullptr};
}
template <class T>
constexpr MessageMapEntry OnMessage(UINT message, HCURSOR (T::*handler)()) {
  return {message, 0, 0, Signature::Cursor, nullptr, static_cast<CursorHandler>(handler), nullptr};
}
template <class T>
constexpr MessageMapEntry OnMessage(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM)) {
  return {message, 0, 0, Signature::Message, nullptr, nullptr, static_cast<MessageHandler>(handler)};
}
template <class T>
constexpr MessageMapEntry OnCommand(UINT code, UINT id, void (T::*handler)()) {
  return {WM_COMMAND, code, id, Signature::Void, static_cast<Handler>(handler), nullptr, nullptr};
}

class CCmdTarget {
 public:
  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;
  virtual ~CCmdTarget() = default;

  // Runs the handler of this object's map for command `id` with notification `code`.
  // Returns false when the map has none.
  virtual bool OnCmdMsg(UINT id, UINT code);

 protected:
  virtual const MessageMap* GetMessageMap() const;
  // The first entry for `message` (and, for WM_COMMAND, `code` and `id`) along the chain.
  const MessageMapEntry* FindEntry(UINT message, UINT code, UINT id) const;
  // Calls `entry`'s handler on this object; a Cursor or Message handler's result is returned.
  LRESULT Invoke(const MessageMapEntry& entry, WPARAM wparam = 0, LPARAM lparam = 0);
};

}  // namespace fw
