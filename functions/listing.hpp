// The pages of time-domain formulas of every term.
#pragma once

void ListInverseTransforms();
