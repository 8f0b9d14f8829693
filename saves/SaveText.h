#pragma once
#include <string>
#include <vector>

// The message text a save image carries for the save list, at most 1024
// bytes: the page text with ruby groups as their base text, or an open
// choice as "《選択肢》「A」「B」…" followed by a line end.
std::string SaveTextFromPage(const std::string& pageText);
std::string SaveTextFromChoices(const std::vector<std::string>& choiceTexts);
