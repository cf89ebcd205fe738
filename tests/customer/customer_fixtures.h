#pragma once

// Dishes, orders and store states shared by the customer screen's tests.

#include "support/records.h"
