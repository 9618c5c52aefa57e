/*
 * Finds the handler for a message by walking from the most derived map along the base links to the
 * empty root, and calls it through the pointer its signature selects.
 */
#include "app/framework/message_map.h"

namespace fw {

const MessageMap* CCmdTarget::GetMessageMap() const {
  static const MessageMap root{nullptr, nullptr, 0};
  return &root;
}

const MessageMapEntry* CCmdTarget::FindEntry(UINT message, UINT code, UINT id) const {
  for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
    for (std::size_t i = 0; i < map->count; ++i) {
      const MessageMapEntry& e = map->entries[i];
      if (e.message != message) continue;
      // Code and id count for WM_COMMAND alone. The first match wins, so a derived class's entry
      // hides its base's.
      if (message == WM_COMMAND && (e.code != code || e.id != id)) continue;
      return &e;
    }
  }
  return nullptr;
}

LRESULT CCmdTarget::Invoke(const MessageMapEntry& entry, WPARAM wparam, LPARAM lparam) {
  switch (entry.signature) {
    case Signature::Cursor: return reinterpret_cast<LRESULT>((this->*entry.cursor_handler)());
    case Signature::Message: return (this->*entry.message_handler)(wparam, lparam);
    case Signature::Void: break;
  }
  (this->*entry.handler)();
  return 0;
}

bool CCmdTarget::OnCmdMsg(UINT id, UINT code) {
  const MessageMapEntry* entry = FindEntry(WM_COMMAND, code, id);
  // False lets CDialog::RouteCommand try the application next; true means a handler ran, whatever
  // it did.
  if (entry == nullptr) return false;
  Invoke(*entry);
  return true;
}

}  // namespace fw
