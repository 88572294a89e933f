#pragma once
// The keys held with Ctrl while a text is being typed, in a text field or in a list's cell.
//
// Select all, copy, paste and cut stay with the text, before the menus' shortcuts. Every other
// character key held with Ctrl (Ctrl+Z, Ctrl+Shift+Z, Ctrl+K ...) is the menus' first; one that
// no menu takes is dropped, never left to the editor's own bindings, which would change the
// text behind the key filter's back.
class QKeyEvent;

namespace fw {

// Select all, copy, paste or cut.
bool IsTextEditingKey(const QKeyEvent* e);
// A character key held with Ctrl that the menus' shortcuts take before a text editor does.
bool IsMenuCharacterKey(const QKeyEvent* e);

} // namespace fw
