/*
 * Declares High for callers, guarded against repeated inclusion in one source.
 */
#pragma once
int High();
