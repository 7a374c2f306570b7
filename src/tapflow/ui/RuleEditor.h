#pragma once
// The rule editor's one registration: the real rule page behind the settings form's rule tabs and
// the program's item dialogs. Called once at start, before the main window exists.

void RegisterRuleEditor();
