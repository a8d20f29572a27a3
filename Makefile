# Thin front over the scripts and CMake presets; see README.md.
.PHONY: run test build screenshot clean web

build:
	bash scripts/build.sh

run:
	bash scripts/run.sh

screenshot: build
	cmake --build --preset dev --target screenshot

test:
	bash scripts/test.sh

# The WebAssembly module of the core and the batch: build/web/web/ombrix.js.
web:
	bash scripts/install-deps.sh
	bash scripts/web.sh

clean:
	rm -rf build
