// Where `align` puts its files. Every output and the plot is a name in a folder; each is first
// written to a temporary in that folder and placed only when all are ready, with primitives
// that cannot replace a file unless --force asked for it. Either every file is placed or none
// is left and every file that was there before is as it was, also after SIGINT, SIGTERM or
// SIGHUP.
#pragma once

#include <stddef.h>
#include <sys/stat.h>

/* An input of the run, which no output may be: the file, and its name in its folder. */
struct place_input {
    const char *path;
    struct stat file;
};

/* Starts a run of COUNT places. Installs the signal handlers that undo the run (signals
   ignored when the run began stay ignored) and ignores SIGPIPE and SIGXFSZ, so that a closed
   pipe and the file-size limit are write errors. Returns 0, or nonzero when memory runs
   out. */
int places_begin(int count, int force);

/* Adds place K: the path shown to the user, its folder and its name there (FOLDER null: the
   folder and name of SHOWN itself), and where it comes from (an input's path, or the plot's).
   MAKE_FOLDER: the folder is made when missing. A new
   file gets LIKE's read and write bits (an input's, or for the plot those every input has;
   null: 0666), under the umask; a replaced one keeps the owner, permissions and access ACL of
   the file it replaces. */
void places_set(int k, const char *shown, const char *folder, const char *name, const char *from,
                int make_folder, const struct stat *like);

/* Before the work: folders opened (and made), every place checked by identity (the folder's
   device and inode plus the name) against the inputs and the other places, refused when it
   holds anything but a regular file or a link, or, without --force, anything at all; then a
   temporary is made for each. Returns 0, or 2 after one line on standard error. */
int places_prepare(const place_input *inputs, int input_count);

/* The open temporary of place K, to be written. */
int places_fd(int k);

/* Places every file: a no-replace link or rename, or with --force an exchange that keeps the
   old file aside. Returns 0, or 2 after one line on standard error with the run undone. */
int places_place_all(void);

/* Undoes the run: placed files removed, old files put back, temporaries and made folders
   removed. The signal handlers do the same; idempotent, and nothing once committed. */
void places_abandon(void);

/* Whether an undo could not remove a new file of ours (and said so). */
int places_left(void);

/* From now to the end of the process the handled signals wait (and go with it): for the
   last steps of a placed run, the report and the commit. */
void places_hold_signals(void);

/* Ends a placed run: the old files kept aside are removed. */
void places_commit(void);
