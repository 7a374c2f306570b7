#pragma once
// The pages on which the tags of a configuration are chosen: the data-logging profile editor and
// the tag-push tag selection.

void RegisterTagSelectionPages();
