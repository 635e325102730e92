// Everything of the host runtime in one include.
#pragma once
#include "host/qz_alloc.h"
#include "host/qz_container.h"
#include "host/qz_equations.h"
#include "host/qz_links.h"
#include "host/qz_matrix.h"
#include "host/qz_params.h"
#include "host/qz_procedure.h"
#include "host/qz_procedure_model.h"
#include "host/qz_value.h"
#include "host/qz_driver.h"
