#!/bin/sh
# CUPS backend of the test print server: keeps every job it is handed, whole, as
# FOLDER/job-ID.pdf, where the device URI is kanvista-keep:FOLDER. The file appears by a
# rename once the job is complete.
if [ $# -eq 0 ]; then
  echo 'direct kanvista-keep "Kanvista test" "Keeps each job as a file"'
  exit 0
fi
folder=${DEVICE_URI#kanvista-keep:}
part="$folder/.job-$1.part"
if [ -n "$6" ]; then
  cat "$6" >"$part" || exit 1
else
  cat >"$part" || exit 1
fi
chmod 644 "$part"
mv "$part" "$folder/job-$1.pdf" || exit 1
exit 0
