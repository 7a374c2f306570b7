#pragma once
// How the built pages reach the program: every page class registers its maker with the settings
// tree's page factory, and every hosted tab its maker, here and nowhere else. The program, the
// picture tool and the shell tests call it once at start, before the main window exists.

// Registers the makers of every built page and tab; calling it again changes nothing.
void RegisterBuiltPages();
