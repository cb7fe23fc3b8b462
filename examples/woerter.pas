{ Hilfsroutinen fÅr Zeilen und Wîrter }
unit Woerter;

interface

{ Anzahl der Wîrter einer Zeile }
function ZaehleWoerter(const Zeile: string): Integer;
(* Die Zeile ohne Leerzeichen
   am Anfang und am Ende *)
function Gestutzt(const Zeile: string): string;

implementation

function ZaehleWoerter(const Zeile: string): Integer;
var
  i, Anzahl: Integer;
  ImWort: Boolean; { sind wir in einem Wort? }
begin
  Anzahl := 0;
  ImWort := False;
  for i := 1 to Length(Zeile) do
    if Zeile[i] = ' ' then
      ImWort := False           { Leerzeichen beendet das Wort }
    else if not ImWort then
    begin
      ImWort := True;
      Anzahl := Anzahl + 1      { neues Wort gefunden }
    end;
  ZaehleWoerter := Anzahl
end;

function Gestutzt(const Zeile: string): string;
var
  Anfang, Ende: Integer;
begin
  Anfang := 1;
  Ende := Length(Zeile);
  while (Anfang <= Ende) and (Zeile[Anfang] = ' ') do
    Anfang := Anfang + 1;       { Leerzeichen am Anfang }
  while (Ende >= Anfang) and (Zeile[Ende] = ' ') do
    Ende := Ende - 1;           { Leerzeichen am Ende }
  Gestutzt := Copy(Zeile, Anfang, Ende - Anfang + 1)
end;

end.
