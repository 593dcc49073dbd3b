#include "framework/ScoreKeeper.h"
