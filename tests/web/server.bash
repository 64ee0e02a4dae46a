# Sourced: serve_folder <folder> serves the folder on 127.0.0.1 on a free port, which it
# sets in $port, until the sourcing script ends.
serve_folder() {
  server_log="$(mktemp)"
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$1" >"$server_log" 2>&1 &
  server=$!
  trap 'kill "$server"; rm -f "$server_log"' EXIT
  port=""
  until [ -n "$port" ]; do
    kill -0 "$server"
    sleep 0.1
    port="$(grep -o 'port [0-9]*' "$server_log" | cut -d' ' -f2 || true)"
  done
}
