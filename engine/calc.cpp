#include "engine/calc.h"
