// The Preferences dialog (Other menu): each preference of the table with its choices.
#pragma once

#include <vector>

#include "core/program.h"

namespace zd {

// Up and Down move between the preferences, Enter or Space (and Right) steps the
// highlighted one to its next choice, Left to the previous; F10 writes zodiora.conf and
// takes the new values, Esc leaves with nothing changed. A click on a choice takes it, a
// click on "F10 Save" or "Esc Cancel" stands for the key, a click outside the window for Esc.
void PreferencesDialog(Program& p);

// The keys a click at (row, col) stands for while the dialog shows `shown` with the
// highlight on row `selected` (from 0).
std::vector<Key> PreferencesClickKeys(const Preferences& shown, int selected, int row, int col);

// Shows the problems that reading zodiora.conf found, once, as message boxes; at most
// three boxes, the last one saying how many more there were.
void ReportPreferenceProblems(Program& p);

}  // namespace zd
