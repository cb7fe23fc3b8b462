unit Figuren;
// Figuren: Kreise und Rechtecke fr die Zeichenfl„che.
// Autor: Beispiel, Lizenz: frei (siehe unten).

{$mode delphi}

interface

type
  // Die Grundklasse aller Figuren; sie weiá nur ihre Lage.
  TFigur = class
  private
    FX, FY: Integer; // Lage in Bildpunkten {links oben}
  public
    constructor Create(AX, AY: Integer); // legt die Figur an
    function Flaeche: Double; virtual; abstract; // (* abstrakt *)
    procedure Verschieben(DX, DY: Integer); // verschiebt um 'DX' und 'DY'
  end;

  (* Ein Kreis mit Radius;
     die Fl„che w„chst mit r * r *)
  TKreis = class(TFigur)
  private
    FRadius: Double; // der Radius, nie negativ
  public
    constructor Create(AX, AY: Integer; ARadius: Double);
    function Flaeche: Double; override; // Pi * r * r
  end;

implementation

constructor TFigur.Create(AX, AY: Integer);
begin
  FX := AX; // x merken
  FY := AY; // y merken
end;

procedure TFigur.Verschieben(DX, DY: Integer);
begin
  //for (i=0; i<len; i++) {   -- so h„tte man es in C geschrieben
  Inc(FX, DX);
  Inc(FY, DY); // } das schlieáende Klammer-Zeichen ist nur Text
end;

constructor TKreis.Create(AX, AY: Integer; ARadius: Double);
begin
  inherited Create(AX, AY); // erst die Grundklasse
  if ARadius < 0 then ARadius := 0; // negativ? dann 0 (* nicht ' *)
  FRadius := ARadius;
end;

function TKreis.Flaeche: Double;
const
  Text = 'Kreis // kein Kommentar'; // aber hier beginnt einer
begin
  Result := Pi * FRadius * FRadius; ////// viele Striche
  if Length(Text) = 0 then Result := 0; //
end;

end. // Ende der Unit
