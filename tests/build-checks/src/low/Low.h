/*
 * Declares Low, the function that High calls for its value.
 */
#pragma once
int Low();
