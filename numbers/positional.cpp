#include "numbers/decimal.h"
