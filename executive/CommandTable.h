#pragma once

class MainExecutive;

// One row of the command table: the code, the command's name and its handler.
struct CommandRow {
    int Code;
    const char* Name;
    void (*Run)(MainExecutive&);
};

// The row of a code (-1..149, 9999); nullptr for a code that does nothing.
const CommandRow* FindCommand(int code);
// Every row, in code order, and their count.
const CommandRow* CommandRows();
int CommandRowCount();
