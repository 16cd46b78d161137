"""An SMTP server on 127.0.0.1 for the mail tests.

Each accepted message is written to the output folder as NNNNN.json: the
envelope, the headers and parts as Python's e-mail package decodes them (what a
mail client would show), and the raw message. Each AUTH attempt is appended to
auth.log. Prints "ready" once it listens.
"""

import argparse
import asyncio
import base64
import email
import email.policy
import json
import logging
import os
import ssl
import sys
import threading
import warnings

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--no-starttls", action="store_true")
    parser.add_argument("--implicit-tls", action="store_true")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--refuse", default="")
    parser.add_argument("--data-delay", type=float, default=0.0)
    return parser.parse_args()


def describe(message_bytes, envelope):
    message = email.message_from_bytes(message_bytes, policy=email.policy.default)
    parts = []
    for part in message.walk():
        if part.is_multipart():
            continue
        payload = part.get_payload(decode=True) or b""
        parts.append({
            "contentType": part.get_content_type(),
            "charset": part.get_content_charset() or "",
            "fileName": part.get_filename() or "",
            "disposition": part.get_content_disposition() or "",
            "payload": base64.b64encode(payload).decode("ascii"),
        })
    return {
        "mailFrom": envelope.mail_from,
        "recipients": envelope.rcpt_tos,
        "subject": str(message.get("Subject", "")),
        "from": str(message.get("From", "")),
        "to": str(message.get("To", "")),
        "date": str(message.get("Date", "")),
        "messageId": str(message.get("Message-ID", "")),
        "mailer": str(message.get("X-Mailer", "")),
        "parts": parts,
        "raw": base64.b64encode(message_bytes).decode("ascii"),
    }


class Handler:
    def __init__(self, arguments):
        self.arguments = arguments
        self.count = 0
        self.lock = threading.Lock()

    async def handle_RCPT(self, server, session, envelope, address, options):
        if address.lower() == self.arguments.refuse.lower():
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.arguments.data_delay > 0:
            await asyncio.sleep(self.arguments.data_delay)
        with self.lock:
            self.count += 1
            number = self.count
        record = describe(envelope.original_content, envelope)
        path = os.path.join(self.arguments.out, "%05d.json" % number)
        with open(path + ".part", "w", encoding="utf-8") as file:
            json.dump(record, file, ensure_ascii=False)
        os.rename(path + ".part", path)
        return "250 Message accepted for delivery"


def authenticator_for(arguments):
    def authenticate(server, session, envelope, mechanism, auth_data):
        user = ""
        if isinstance(auth_data, LoginPassword):
            user = auth_data.login.decode("utf-8", "replace")
            good = (user == arguments.user
                    and auth_data.password.decode("utf-8", "replace") == arguments.password)
        else:
            good = False
        with open(os.path.join(arguments.out, "auth.log"), "a", encoding="utf-8") as log:
            log.write("%s %s %s\n" % (mechanism, user, "ok" if good else "refused"))
        return AuthResult(success=good)
    return authenticate


def main():
    arguments = parse_arguments()
    # The tests read what arrived; the server's own chatter would only hide their output.
    warnings.filterwarnings("ignore")
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    options = {"hostname": "127.0.0.1", "port": arguments.port, "decode_data": False,
               "enable_SMTPUTF8": False, "data_size_limit": 64 * 1024 * 1024}
    if arguments.user:
        # A connection that speaks TLS from the start is already encrypted:
        # aiosmtpd only counts STARTTLS as such.
        options.update(authenticator=authenticator_for(arguments), auth_required=True,
                       auth_require_tls=not arguments.no_starttls and not arguments.implicit_tls)
    if arguments.implicit_tls or not arguments.no_starttls:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(arguments.cert, arguments.key)
        if arguments.implicit_tls:
            options.update(ssl_context=context)
        else:
            options.update(tls_context=context, require_starttls=True)
    controller = Controller(Handler(arguments), **options)
    controller.start()
    print("ready", flush=True)
    try:
        # Ends when the test closes our standard input or kills us.
        sys.stdin.read()
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
