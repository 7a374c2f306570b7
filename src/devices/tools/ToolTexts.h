#pragma once
// The texts of the tool pages by string-table id, with the program's own text for an id the
// table lacks: the one lookup all tool dialogs share.

#include "ToolDialogHelpers.h"
