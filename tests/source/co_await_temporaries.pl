#!/usr/bin/perl
# Lists every co_await expression under the given folders that builds a braced temporary: GCC 12 may destroy
# such a temporary twice (see "Asynchronous code" in docs/toolkit.md). Build it in a named local first.
# Lambda bodies are not temporaries of that kind, and an awaiter braced right after co_await holds plain
# pointers by rule, so both pass. Exits 1 when it finds one.
use strict;
use warnings;
use File::Find;

my @found;
find({no_chdir => 1, wanted => sub {
    return unless /\.(cpp|h)$/;
    my $path = $File::Find::name;
    open(my $in, '<:encoding(UTF-8)', $path) or die "$path: $!";
    my $text = do { local $/; <$in> };
    close $in;
    # Comments, string and character literals blanked, lengths kept so that line numbers stay right.
    $text =~ s{//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])'}{ (my $s = $&) =~ s/[^\n]/ /g; $s }gse;
    while ($text =~ /\bco_await\b/g) {
        my $start = pos($text);
        my $expr = operand(\$text, $start);
        my $line = 1 + (substr($text, 0, $start) =~ tr/\n//);
        push @found, "$path:$line: co_await" . squash($expr) if builds_braced_temporary($expr);
    }
}}, @ARGV);

print "$_\n" for @found;
exit(@found ? 1 : 0);

# The text of the expression after co_await, up to the ";" or the closing bracket that ends it.
sub operand {
    my ($text, $at) = @_;
    my $depth = 0;
    my $end = $at;
    while ($end < length $$text) {
        my $c = substr($$text, $end, 1);
        if ($c =~ /[(\[{]/) { ++$depth }
        elsif ($c =~ /[)\]}]/) { last if $depth == 0; --$depth }
        elsif ($c eq ';' && $depth == 0) { last }
        ++$end;
    }
    return substr($$text, $at, $end - $at);
}

sub builds_braced_temporary {
    my ($expr) = @_;
    return 0 if $expr =~ /^\s*[\w:]+(?:<[^;{}]*>)?\s*\{[^{}]*\}\s*$/;  # an awaiter: co_await Awaiter<T>{pointer}
    while ($expr =~ /\{/g) {
        my $before = substr($expr, 0, pos($expr) - 1);
        next if $before =~ /\)\s*(?:mutable\s*)?$/;                 # a lambda's body
        next if $before =~ /\)\s*(?:mutable\s*)?->\s*[\w:<>,\s*&]+$/;  # a lambda with its return type
        return 1;
    }
    return 0;
}

sub squash { my ($s) = @_; $s =~ s/\s+/ /g; return length($s) > 150 ? substr($s, 0, 150) . "…" : $s }
