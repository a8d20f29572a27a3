#pragma once

/* The calculator's core as a page calls it, once built to WebAssembly: the answers of the
 * companion's batch, and the tables from which a page builds its lists, columns and words. Texts
 * go in and out as UTF-8; each text returned is the module's, ends with a NUL, and holds until the
 * next call. */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/** The answers that `ombrix-calc batch` writes for the text: one JSON line for each line of it,
 * byte for byte, and nothing for a blank line. */
const char* ombrix_answer(const char* bytes, size_t length);

/** Every table a page reads, as one JSON object with a member for each: the option lists, the
 * rate table, the windows' templates, the message texts, the result and plan fields and the
 * refusal words. */
const char* ombrix_tables(void);

/** The length in bytes, without its NUL, of the text that the last call returned. */
size_t ombrix_text_size(void);

#ifdef __cplusplus
}
#endif
