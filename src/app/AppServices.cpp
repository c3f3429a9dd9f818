#include "app/AppServices.h"
