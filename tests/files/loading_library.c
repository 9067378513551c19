/* A library whose loading takes as long as a test wants: its constructor,
 * which runs while the dynamic loader holds its lock, says it has begun on
 * the descriptor in ORBILO_LOADING_BEGUN and then waits for a byte on the
 * one in ORBILO_LOADING_GO. */
#include <stdlib.h>
#include <unistd.h>

__attribute__((constructor)) static void WaitWhileLoading(void) {
    const char* begun = getenv("ORBILO_LOADING_BEGUN");
    const char* go = getenv("ORBILO_LOADING_GO");
    if (!begun || !go) return;
    char byte = 1;
    if (write(atoi(begun), &byte, 1) != 1) return;
    if (read(atoi(go), &byte, 1) != 1) return;
}
