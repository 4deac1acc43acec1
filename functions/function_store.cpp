/*
 * Defines the shared store and resets it by assigning a fresh record.
 */
#include "functions/function_store.hpp"

FunctionStoreRecord FunctionStore;

void ResetFunctionStore() { FunctionStore = FunctionStoreRecord{}; }
