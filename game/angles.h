// Degree tables, stepping along a degree, and the aim search.
#pragma once

void BuildTrigTables();
