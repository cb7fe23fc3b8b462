program Zaehler;
{ Ein einfaches Programm mit Kommentaren aller Art }
{$R+}
(*$I-*)
uses
  Crt; (* Bildschirm und Tastatur *)

const
  Anzahl = 10;   { Anzahl der Werte }
  Titel = 'Werte {nicht} (* kein Kommentar *)'; { Zeichenkette mit Klammern }

var
  Werte: array[1..Anzahl] of Integer;  {  Feld mit Luecken  }
  i, Summe: Integer;
	Zeichen: Char;	{ Tabulator davor	und darin }

(* Eine Prozedur,
   ueber mehrere Zeilen beschrieben,

   mit einer Leerzeile *)
procedure Fuelle(var Feld: array of Integer);
var k: Integer;
begin
  for k := 0 to High(Feld) do
    Feld[k] := k * k; { Quadrat: "k*k" und 'k' }
end;

{ Kommentar mit Sternen * und ( Klammern ) und {geschweiften }
function Summiere: Integer;
var k, s: Integer;
begin
  s := 0;
  for k := 1 to Anzahl do s := s + Werte[k];   (* Stern ** im (Text) } *)
  Summiere := s
end;

begin
  Fuelle(Werte);{}(**)
  Summe := Summiere; {Zeile
$R- sieht aus wie eine Direktive}
  i := Werte[Summe mod Anzahl + 1]; { $R- mit Leerzeichen davor ist keine Direktive }
  Zeichen := '''';  { Apostroph im Kommentar: ' }
  WriteLn(Titel, ' ', Summe, ' ', i, Zeichen); { Dies ist ein sehr langer Kommentar, der weit ueber die Zeilengrenze hinausgeht Dies ist ein sehr langer Kommentar, der weit ueber die Zeilengrenze hinausgeht Dies ist ein sehr langer Kommentar, der weit ueber die Zeilengrenze hinausgeht Dies ist ein sehr langer Kommentar, der weit ueber die Zeilengrenze hinausgeht Dies ist ein sehr langer Kommentar, der weit ueber die Zeilengrenze hinausgeht Dies ist ein sehr langer Kommentar, der weit ueber die Zeilengrenze hinausgeht Dies ist ein sehr langer Kommentar, der weit ueber die Zeilengrenze hinausgeht Dies ist ein sehr langer Kommentar, der weit ueber die Zeilengrenze hinausgeht Dies ist ein sehr langer Kommentar, der weit ueber die Zeilengrenze hinausgeht }
  { Umlaute im Kommentar: ÑîÅéôö· }
end.
