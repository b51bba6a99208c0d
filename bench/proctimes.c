/* Times whole processes for the benchmark scripts, which compile it on the fly.
 *
 *   proctimes RUNS WARMUP -- NAME CMD ARGS... [';;' NAME CMD ARGS...]...
 *     Runs the commands in turn, WARMUP rounds untimed and then RUNS rounds, so that a busy
 *     machine slows each of them alike. Every run has the null device as its standard streams.
 *     Prints one line per command: NAME, then the median wall-clock time in milliseconds, the
 *     median peak resident memory in KiB and the exit status of its last run.
 *
 *   proctimes --record FILE -- CMD ARGS...
 *     Runs the command once with the streams it was given, appends its wall-clock time in
 *     milliseconds to FILE and exits as the command did: a stand-in for a program that another
 *     one starts (git's hook, say).
 *
 * A small C program rather than a shell or Python loop: the peak memory the kernel reports for a
 * child includes what its parent had mapped when it forked, and the clock must not include an
 * interpreter's own start. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double millisecondsSince(const struct timespec* start)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)(now.tv_sec - start->tv_sec) * 1e3 + (double)(now.tv_nsec - start->tv_nsec) / 1e6;
}

/* One run: its time, peak memory and exit status (128 + the signal when one ended it). */
static int runOnce(char** argv, int quiet, double* milliseconds, long* peakKiB)
{
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = fork();
    if (child < 0) {
        perror("proctimes: fork");
        exit(1);
    }
    if (child == 0) {
        if (quiet) {
            int null = open("/dev/null", O_RDWR);
            if (null < 0 || dup2(null, 0) < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0) _exit(126);
        }
        execvp(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    while (wait4(child, &status, 0, &usage) < 0) {
    }
    *milliseconds = millisecondsSince(&start);
    *peakKiB = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

static int compareDoubles(const void* a, const void* b)
{
    double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static double median(double* values, int count)
{
    qsort(values, (size_t)count, sizeof *values, compareDoubles);
    return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

static int usage(void)
{
    fprintf(stderr, "usage: proctimes RUNS WARMUP -- NAME CMD... [';;' NAME CMD...]...\n"
                    "       proctimes --record FILE -- CMD...\n");
    return 2;
}

int main(int argc, char** argv)
{
    if (argc >= 5 && strcmp(argv[1], "--record") == 0 && strcmp(argv[3], "--") == 0) {
        double milliseconds = 0;
        long peak = 0;
        int status = runOnce(&argv[4], 0, &milliseconds, &peak);
        FILE* file = fopen(argv[2], "a");
        if (file) {
            fprintf(file, "%.3f\n", milliseconds);
            fclose(file);
        }
        return status;
    }
    if (argc < 6 || strcmp(argv[3], "--") != 0) return usage();
    int runs = atoi(argv[1]), warmup = atoi(argv[2]);
    if (runs < 1 || warmup < 0) return usage();

    enum { most = 16 };
    char* names[most];
    char** commands[most];
    int count = 0;
    for (int at = 4; at < argc && count < most;) {
        names[count] = argv[at];
        commands[count] = &argv[at + 1];
        ++count;
        int end = at + 1;
        while (end < argc && strcmp(argv[end], ";;") != 0) ++end;
        if (end == at + 1) return usage();
        if (end < argc) argv[end] = NULL;
        at = end + 1;
    }

    double* times = calloc((size_t)(count * runs), sizeof *times);
    double* peaks = calloc((size_t)(count * runs), sizeof *peaks);
    int* statuses = calloc((size_t)count, sizeof *statuses);
    if (!times || !peaks || !statuses) return 1;
    for (int round = -warmup; round < runs; ++round) {
        for (int c = 0; c < count; ++c) {
            double milliseconds = 0;
            long peak = 0;
            statuses[c] = runOnce(commands[c], 1, &milliseconds, &peak);
            if (round < 0) continue;
            times[c * runs + round] = milliseconds;
            peaks[c * runs + round] = (double)peak;
        }
    }
    for (int c = 0; c < count; ++c)
        printf("%s %.3f %.0f %d\n", names[c], median(&times[c * runs], runs), median(&peaks[c * runs], runs),
               statuses[c]);
    return 0;
}
