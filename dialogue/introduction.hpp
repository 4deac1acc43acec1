// The opening screen of every cycle.
#pragma once

void ShowIntroduction();
