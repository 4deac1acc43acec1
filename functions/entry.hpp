// The entry dialogue of the functions and their terms.
#pragma once

void EnterFunctions();
