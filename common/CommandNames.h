#pragma once
#include <string>

// The names of the script commands by code: -1 a message line, 0..149 the
// script commands (38, 78, 88 and 89 have none), 9999 the display-object
// command. Shared by the command table and the game-data writer.
namespace commands {
// The name of a code; nullptr for a code without a command.
const char* NameOf(int code);
// The code of a name; -2 when no command has that name.
int CodeOf(const std::string& name);
}  // namespace commands
