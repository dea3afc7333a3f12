/* A program the shell starts in the tests: it writes how many arguments it
 * got into the file TEST_MARKER names, whole or not at all (it appears under
 * its name by a rename once written), then ends. */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    (void)argv;
    const char* path = getenv("TEST_MARKER");
    if (!path) return 1;
    char part[4096];
    snprintf(part, sizeof part, "%s.part", path);
    FILE* f = fopen(part, "wb");
    if (!f) return 1;
    fprintf(f, "started with %d arguments", argc - 1);
    fclose(f);
    return rename(part, path) == 0 ? 0 : 1;
}
