#!/usr/bin/env bash
# Every link of README.md and docs/*.md to a file of the clone leads to it, and to a heading of it
# when it names one; README.md links to every file of docs/. A reader following a dead link
# would find nothing, and a docs file nobody links to is never found.
#   tests/docs/links.sh <clone>
set -uo pipefail
export LC_ALL=C.UTF-8
raiz=${1:?uso: links.sh <pasta do clone>}
cd "$raiz" || exit 1
falhas=0

# The anchors a file's headings give, as the repository's web page makes them: lower case, the
# punctuation dropped, blanks as hyphens.
ancoras() {
  grep -E '^#{1,6} ' "$1" | sed -E 's/^#+ +//' | tr '[:upper:]' '[:lower:]' |
    sed -E 's/[^[:alnum:] _-]//g; s/ /-/g'
}

for arquivo in README.md docs/*.md; do
  pasta=$(dirname "$arquivo")
  while IFS= read -r alvo; do
    case "$alvo" in
      http://* | https://* | mailto:*) continue ;;
    esac
    caminho=${alvo%%#*}
    ancora=
    [[ "$alvo" == *#* ]] && ancora=${alvo#*#}
    destino=$arquivo
    if [ -n "$caminho" ]; then
      destino=$pasta/$caminho
      if [ ! -e "$destino" ]; then
        echo "$arquivo: o link ($alvo) leva a $destino, que não existe"
        falhas=1
        continue
      fi
    fi
    if [ -n "$ancora" ] && ! ancoras "$destino" | grep -qxF -- "$ancora"; then
      echo "$arquivo: o link ($alvo) pede o título #$ancora, que $destino não tem"
      falhas=1
    fi
  done < <(grep -oE '\]\([^) ]+\)' "$arquivo" | sed -E 's/^\]\(//; s/\)$//')
done

for doc in docs/*.md; do
  if ! grep -qF "]($doc" README.md; then
    echo "README.md não tem link para $doc"
    falhas=1
  fi
done
exit $falhas
