#include "ToolTexts.h"

// ToolText itself lives with the other helpers the tool dialogs share.
