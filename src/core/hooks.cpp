/*
 * Ends the process once: through the EndProgram hook when one is installed, otherwise by flushing
 * C streams and exiting without cleanup.
 */
#include "core/hooks.h"
#include <cstdio>
#include <cstdlib>

void Mdl_End_Program(int code)
{
    if (Program_Ending)
        return;
    Program_Ending = true;
    if (Hooks::EndProgram) {
        Hooks::EndProgram(code);
        return;
    }
    std::fflush(nullptr);
    std::_Exit(code);
}
