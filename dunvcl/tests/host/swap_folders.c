/* A host program for the cleaner's race tests, built for the host and run by the Wine
 * tests: it keeps giving folders' names to a link to another folder, as fast as it can,
 * until told to stop.
 *   swap_folders exchange|plain|linger CONTROL TARGET FOLDER...
 * exchange: each FOLDER trades names with a link CONTROL/swapN -> TARGET in one atomic
 *           step (renameat2 with RENAME_EXCHANGE).
 * plain:    each FOLDER is renamed to CONTROL/holdN, a link to TARGET takes its name, the
 *           link goes and the folder comes back: the ordinary tools' loop.
 * linger:   every FOLDER is renamed away and given its link, the links stay a moment,
 *           then go and every folder comes back.
 * Writes CONTROL/ready once running, stops once CONTROL/stop exists, and then, with every
 * FOLDER back under its own name, writes CONTROL/stopped. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
#endif

static int exchange(const char* a, const char* b) {
    return (int)syscall(SYS_renameat2, AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE);
}

static void touch(const char* control, const char* name) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", control, name);
    FILE* f = fopen(path, "w");
    if (f) fclose(f);
}

int main(int argc, char** argv) {
    if (argc < 5 || (strcmp(argv[1], "exchange") != 0 && strcmp(argv[1], "plain") != 0 &&
                     strcmp(argv[1], "linger") != 0)) {
        fprintf(stderr, "usage: swap_folders exchange|plain|linger CONTROL TARGET FOLDER...\n");
        return 2;
    }
    const int linger = strcmp(argv[1], "linger") == 0;
    const int plain = linger || strcmp(argv[1], "plain") == 0;
    const char* control = argv[2];
    const char* target = argv[3];
    const int count = argc - 4;
    char** folders = argv + 4;
    char(*spare)[4096] = calloc((size_t)count, sizeof *spare);
    int* swapped = calloc((size_t)count, sizeof *swapped);
    char stop[4096];
    snprintf(stop, sizeof stop, "%s/stop", control);
    for (int i = 0; i < count; ++i) {
        snprintf(spare[i], sizeof spare[i], "%s/%s%d", control, plain ? "hold" : "swap", i);
        if (!plain && symlink(target, spare[i]) != 0) {
            perror(spare[i]);
            return 1;
        }
    }
    touch(control, "ready");
    const time_t started = time(NULL);
    struct stat st;
    for (unsigned long round = 0;; ++round) {
        /* Also ends when its control folder is gone (the test that started it ended without
         * a word) or after ten minutes: it never outlives its test for long. */
        if ((round & 63) == 0 && (stat(stop, &st) == 0 || stat(control, &st) != 0 || time(NULL) - started > 600))
            break;
        if (linger) {
            for (int i = 0; i < count; ++i) {
                swapped[i] = rename(folders[i], spare[i]) == 0;
                if (swapped[i] && symlink(target, folders[i]) != 0) {
                    rename(spare[i], folders[i]);
                    swapped[i] = 0;
                }
            }
            usleep(200);
            for (int i = 0; i < count; ++i) {
                if (!swapped[i]) continue;
                unlink(folders[i]);
                rename(spare[i], folders[i]);
                swapped[i] = 0;
            }
            continue;
        }
        for (int i = 0; i < count; ++i) {
            if (plain) {
                if (rename(folders[i], spare[i]) != 0) continue;
                if (symlink(target, folders[i]) == 0) unlink(folders[i]);
                rename(spare[i], folders[i]);
            } else if (exchange(folders[i], spare[i]) == 0) {
                swapped[i] = !swapped[i];
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        if (swapped[i]) exchange(folders[i], spare[i]);
        if (!plain) unlink(spare[i]);
    }
    touch(control, "stopped");
    return 0;
}
