#include "functions/listing.hpp"

// Placeholder until the listing lands.
void ListInverseTransforms() {}
