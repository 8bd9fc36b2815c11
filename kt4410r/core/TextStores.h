#pragma once
#include "core/cmcGTex.h"

#include <string>

// The program-wide text stores. The program installs its own (opened over
// the overlay files beside it) at start; until one is installed, a store over
// "<program folder>KT4410R.OVL" (and "...KT4410RH.OVL") is made on first use,
// so tests and tools that run from the binary folder find the shipped files.
namespace texts {

inline constexpr const char* kDataId = "KT4410R";

// "<folder><id>.OVL" and "<folder><id>H.OVL"; folder keeps its trailing separator.
std::string OverlayPath(const std::string& folder, const std::string& dataId);
std::string HelpOverlayPath(const std::string& folder, const std::string& dataId);

cmcGTex& Texts();
cmcHelpGTex& HelpTexts();

// Install a store (not owned) and return the previous one; null goes back to
// the default store.
cmcGTex* SetTexts(cmcGTex* store);
cmcHelpGTex* SetHelpTexts(cmcHelpGTex* store);

// Line 0 of "GI_Sys_AppTitle", the caption of the program's ordinary message boxes.
std::string AppTitle();

// Overlay texts are never used as formats: only the first placeholder ("%s"
// or "%d") is filled in.
std::string FillFirst(std::string text, const char* placeholder, const std::string& value);

}  // namespace texts
